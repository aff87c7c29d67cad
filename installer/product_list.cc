// @(#)product_list.cc	0.2
#include "installer/product_list.h"

namespace {

constexpr ProductStep kSteps[] = {
    // Diskette 1: the programs and their support files.
    {0, "bin/./", "tarnwin"},
    {0, "bin/./", "tarnloc"},
    {0, "bin/./", "tarnmake"},
    {0, "etc/./", "251.dsc"},
    {0, "etc/./", "tarnwin.hlp"},  // compressed on the diskette
    {2, "", ""},
    // Diskette 2: libraries, headers, examples and the documents archive.
    {0, "lib/./", "startup.obj"},
    {0, "lib/./", "c251.lib"},
    {0, "include/./", "reg251.h"},
    {0, "include/./", "stdio.h"},
    {0, "examples/hello/./", "hello.c"},
    {0, "examples/hello/./", "makefile"},
    {0, "./", "doc.car"},
    {3, "", ""},
    // Diskette 3: the Windows set-up toolkit and its script.
    {0, "bin/./", "_mssetup.exe"},
    {0, "bin/./", "_mstest.exe"},
    {0, "bin/./", "install.mst"},
    {0, "bin/./", "mscomstf.dll"},
    {0, "bin/./", "msdetect.inc"},
    {0, "bin/./", "msdetstf.dll"},
    {0, "bin/./", "msinsstf.dll"},
    {0, "bin/./", "msshlstf.dll"},
    {0, "bin/./", "msuilstf.dll"},
    {0, "bin/./", "setup.exe"},
    {0, "bin/./", "setupapi.inc"},
    {0, "bin/./", "mscuistf.dll"},
};

}  // namespace

std::span<const ProductStep> product_steps() { return kSteps; }
