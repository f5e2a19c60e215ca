// Its meta-object lives in the support library.
#include "support/BusListener.h"
