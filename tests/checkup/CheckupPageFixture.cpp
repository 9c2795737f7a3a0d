// The fixture's fakes are Qt objects: this file has their meta-objects made.
#include "CheckupPageFixture.h"
