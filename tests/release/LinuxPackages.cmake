# The Debian packages and the tarballs (added by their tests).
