// The fake clean service's signals are generated from its header here.
#include "FakeShellServices.h"
