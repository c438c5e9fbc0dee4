// One HTTP GET over libcurl, run to its end on the calling thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace updates {

struct TransferResult {
    bool completed = false;         // a reply came with a status below 400
    long status = 0;                // the reply's HTTP status; 0 when none came
    std::string body;               // the reply's body (kept only when completed)
    long long declaredLength = -1;  // the body size the server declared; -1 when it did not
    bool tooLarge = false;          // the body was, or was declared to be, past maxBody
    std::string error;              // why the transfer failed
};

// Whether the address is an http or https address that a transfer can be made to.
bool isTransferableAddress(const std::string& address);

// Fetches the address, following redirects within http and https (within https
// only when it starts there); certificates are verified. The transfer fails when
// the connection cannot be made, the transfer breaks off, the status is 400 or
// above, or cancel becomes true. It also fails, as tooLarge, when the server
// declares a body of more than maxBody bytes, or as soon as more than that has
// come; the body is never held beyond maxBody bytes.
TransferResult performTransfer(const std::string& address, std::size_t maxBody,
                               const std::atomic<bool>& cancel);

}  // namespace updates
