// The VST2 interface comes from Debian's clean-room FST headers (fst-dev).
#include <pluginterfaces/fst/aeffect.h>
