// The plain-text sources' small parts that every reader of the tool shares.
#pragma once

#include <string>
#include <vector>

namespace numra::resources {

// The lines of a text file, without a Windows line end; throws tool_error
// when the file cannot be read.
std::vector<std::string> read_lines(const std::string& path);

// A whole word as a decimal number ("3x" is none); throws tool_error.
int number(const std::string& word);

}  // namespace numra::resources
