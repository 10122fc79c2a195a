# Writes the product's names from cmake/Identity.cmake as NSIS defines, so that the installer has
# them from the one place they are written:  cmake -DOUTPUT=<identity.nsh> -P identity.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Identity.cmake")

if(NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DOUTPUT=<identity.nsh> -P identity.cmake")
endif()

file(WRITE "${OUTPUT}"
    "; Written by identity.cmake from cmake/Identity.cmake.\n"
    "!define PRODUCT \"${VIRELDO_PRODUCT_NAME}\"\n"
    "!define COMPANY \"${VIRELDO_COMPANY}\"\n"
    "!define WEBSITE \"${VIRELDO_COMPANY_WEBSITE}\"\n")
