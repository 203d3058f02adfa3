// Least bodies of handlers whose subsystems are not built yet; each moves to its owner's
// folder, with its whole behaviour, when that subsystem is built.
#include "form1.h"


