# The product's identity, written once. Every format wrapper, the LV2 data, the patch files
# ("deviceProductID") and the tests take these values from here.
set(VIRELDO_PRODUCT_NAME      "Vireldo TZ7351")
set(VIRELDO_SHORT_NAME        "TZ7351")
set(VIRELDO_COMPANY           "Orvane")
set(VIRELDO_VERSION           "1.2.0")
set(VIRELDO_COMPANY_WEBSITE   "https://orvane.audio")
# Where a newer version of the product can be downloaded (shown when a preset needs one).
set(VIRELDO_DOWNLOAD_PAGE     "https://orvane.audio/downloads/VireldoTZ7351")
set(VIRELDO_COMPANY_EMAIL     "support@orvane.audio")
set(VIRELDO_MANUFACTURER_CODE "Orvn")
set(VIRELDO_PLUGIN_CODE       "Tz73")
# Reverse-domain product identifier: bundle id, AAX id and "deviceProductID" of every patch.
set(VIRELDO_PRODUCT_ID        "audio.orvane.VireldoTZ7351")
set(VIRELDO_LV2_URI           "https://orvane.audio/plugins/VireldoTZ7351")
# Built on Debian's JUCE under its GPL terms and on the GPL-3 VST2 interface (FST): see LICENSE.
set(VIRELDO_LICENSE_URI       "http://spdx.org/licenses/GPL-3.0-or-later")

# The addresses the editor opens or shows, for every target that compiles the editor.
set(VIRELDO_ADDRESS_DEFINITIONS
    VIRELDO_WEBSITE_URL="${VIRELDO_COMPANY_WEBSITE}"
    VIRELDO_DOWNLOAD_URL="${VIRELDO_DOWNLOAD_PAGE}")
