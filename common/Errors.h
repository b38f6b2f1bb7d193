#pragma once

#include <exception>
#include <string>

// The error kinds the program raises. Every command of the window runs inside
// a guard (app/CommandGuard.h) that shows the error in the error box, every
// file of the batch program inside one (app/cli/BatchRun.h) that prints it;
// both word it by common/ErrorWords.h. EAbort is the silent kind and shows
// nothing.
//
// Messages are UTF-8 byte strings.

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// Leaves a command without a word.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

class EInvalidOperation : public Exception { public: using Exception::Exception; };
class EConvertError : public Exception { public: using Exception::Exception; };
class EOutOfMemory : public Exception { public: using Exception::Exception; };
class EClipboardException : public Exception { public: using Exception::Exception; };

// Files that cannot be opened for reading or created for writing.
class EFOpenError : public Exception { public: using Exception::Exception; };
class EFCreateError : public Exception { public: using Exception::Exception; };
class EWriteError : public Exception { public: using Exception::Exception; };

// Printing: no default printer, or a job the printing system does not take.
class EPrinter : public Exception { public: using Exception::Exception; };

// Pictures.
class EInvalidGraphic : public Exception { public: using Exception::Exception; };
class EJPEG : public EInvalidGraphic { public: using EInvalidGraphic::EInvalidGraphic; };

// The PDF writer.
class EPdfInvalidValue : public Exception { public: using Exception::Exception; };
class EPdfInvalidOperation : public Exception { public: using Exception::Exception; };
class EPdfInvalidImageFormat : public Exception { public: using Exception::Exception; };
