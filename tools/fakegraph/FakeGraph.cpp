#include "FakeGraph.h"
