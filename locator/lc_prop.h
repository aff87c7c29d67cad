// The layout proposal (-p): a software part in the memory-description
// language, on the proposal stream, that states the load modules and, for
// every cluster of the layout, the sections, stacks, heaps, tables,
// reserved areas and fixed addresses that the locate step handled.
#pragma once

// Writes the whole proposal (after the locate step of pass 1).
void lc_proposal();
