// The command line and invocation files: options and file names in any
// order become the job's settings (lc) and its list of input files.
#pragma once

#include <string>
#include <vector>

struct LcInputFile;

// The option letters. D, t, y and '?' print no line of the usage text.
inline constexpr const char kLcOptions[] = "DHMNVdefgopstvwy?";

// Walks words[1..count-1] (words[0] is the program name), then runs the
// closing steps once: default output name, the error file, the format's
// set-up, V001 and V004, and the debug mark.
void parse_arguments(int count, char** words);

// One option word without its leading '-'.
void parse_option_word(const std::string& word);

// Reads the words of an invocation file ("-" is standard input) and walks
// them like the command line. A file already open in the chain of
// invocation files, or one nested deeper than 16, gives E207.
void read_invocation_file(const std::string& name);

// Appends an input file (kind by the name's ending) and returns it.
LcInputFile* add_input_file(const std::string& name);

// F400 when the output name is the same file as an input or the
// description (same path, or same device and inode).
void check_output_name();

// Forgets the chain of invocation files (a new run).
void lc_reset_arguments();
