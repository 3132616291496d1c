// Failures of files and the printer, carried as exceptions with a number.
//
// The numbers are the ones shown after "Felkod:":
//   24 the printer does not answer (no spooler)   25 the printer refused the job
//   52 bad file name                              53 file not found
//   57 device input/output error                  61 disk full
//   62 input past end of file                     63 a line of a list file is no record
//   70 permission denied
//   75 path or file access error                  76 path not found
#pragma once

#include <stdexcept>
#include <string>

namespace console {

enum failure_number : int {
  failure_printer_missing = 24,
  failure_printer_refused = 25,
  failure_bad_file_name = 52,
  failure_file_not_found = 53,
  failure_device_io = 57,
  failure_disk_full = 61,
  failure_input_past_end = 62,
  failure_bad_record = 63,
  failure_permission_denied = 70,
  failure_access = 75,
  failure_path_not_found = 76,
};

struct failure : std::runtime_error {
  failure(int number_, const std::string& what) : std::runtime_error(what), number(number_) {}
  int number;
};

// The failure number for an errno value of a file operation.
int failure_from_errno(int errno_value);

}  // namespace console
