// The layout proposal.
#include "locator/lc_prop.h"

void lc_proposal() {}
