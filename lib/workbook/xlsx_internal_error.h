#pragma once

#include <stdexcept>
#include <string>

// Failure inside the workbook writer or one of its parts.
class XLSX_internal_error : public std::runtime_error
{
public:
    explicit XLSX_internal_error(const std::string &message) : std::runtime_error(message) {}
};
