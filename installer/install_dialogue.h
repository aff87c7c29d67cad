// The install program's dialogue and driver: options, help screens, the
// questions for destination, source and the Windows part, copying and
// unpacking, the Windows set-up step and the final screen. Returns the
// exit status (0 done, 1 usage or aborted).
#pragma once

int install_main(int argc, char** argv);
