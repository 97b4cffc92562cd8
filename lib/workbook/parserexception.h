#pragma once

#include <stdexcept>
#include <string>

// A faulty style-spec text; what() is the whole report, with the line of the fault.
class ParserException : public std::runtime_error
{
public:
    explicit ParserException(const std::string &message) : std::runtime_error(message) {}
};

class SyntaxException : public ParserException
{
public:
    explicit SyntaxException(const std::string &message) : ParserException(message) {}
};

class SemanticsException : public ParserException
{
public:
    explicit SemanticsException(const std::string &message) : ParserException(message) {}
};
