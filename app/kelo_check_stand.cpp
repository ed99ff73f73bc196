#include "kelo_check_stand.h"
