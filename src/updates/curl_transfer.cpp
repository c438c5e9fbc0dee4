#include "updates/curl_transfer.h"

#include <curl/curl.h>

#include <limits>
#include <memory>

namespace updates {

namespace {

// A connection that cannot be made within this time fails; so does one that
// stalls (less than a byte a second for a minute). Every request thus ends.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;

struct Reply {
    CURL* handle = nullptr;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    bool reserved = false;
    std::string body;
    std::string statusText;
};

// Room for the whole body at its first piece when its length is declared, so the
// body is not grown (and copied) piece by piece.
void reserveDeclared(Reply& reply) {
    reply.reserved = true;
    curl_off_t length = -1;
    if (curl_easy_getinfo(reply.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length > 0 && static_cast<unsigned long long>(length) <= reply.maxBody)
        reply.body.reserve(static_cast<std::size_t>(length));
}

// Keeps a piece of the body; a piece that would take the body past its limit
// ends the transfer (a count other than the piece's size is a write error).
size_t onBody(char* data, size_t size, size_t count, void* userData) {
    Reply& reply = *static_cast<Reply*>(userData);
    const std::size_t n = size * count;
    if (n > reply.maxBody - reply.body.size()) {
        reply.tooLarge = true;
        return 0;
    }
    if (!reply.reserved) reserveDeclared(reply);
    reply.body.append(data, n);
    return n;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found");
// every reply of a redirect chain starts with one.
size_t onHeader(char* data, size_t size, size_t count, void* reply) {
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        std::string& text = static_cast<Reply*>(reply)->statusText;
        const std::size_t code = line.find(' ');
        const std::size_t reason = code == std::string::npos ? code : line.find(' ', code + 1);
        text = reason == std::string::npos ? std::string() : line.substr(reason + 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    }
    return size * count;
}

int onProgress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string partOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string value(text);
    curl_free(text);
    return value;
}

}  // namespace

bool isTransferableAddress(const std::string& address) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return false;
    const std::string scheme = partOf(url.get(), CURLUPART_SCHEME);
    return (scheme == "http" || scheme == "https") && !partOf(url.get(), CURLUPART_HOST).empty();
}

TransferResult performTransfer(const std::string& address, std::size_t maxBody,
                               const std::atomic<bool>& cancel) {
    TransferResult result;
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = "The transfer could not be set up.";
        return result;
    }
    Reply reply;
    reply.handle = curl.get();
    reply.maxBody = maxBody;
    char errorText[CURL_ERROR_SIZE] = "";
    const bool secure = address.rfind("https:", 0) == 0;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // A declared length past the limit is refused before any of the body comes.
    constexpr curl_off_t kLargest = std::numeric_limits<curl_off_t>::max();
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                     maxBody < static_cast<unsigned long long>(kLargest)
                         ? static_cast<curl_off_t>(maxBody)
                         : kLargest);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancel);

    const CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    if (reply.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.tooLarge = true;
        result.error = "The reply is larger than " + std::to_string(maxBody) + " bytes.";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        return result;
    }
    if (result.status >= 400) {
        result.error = "HTTP error " + std::to_string(result.status);
        if (!reply.statusText.empty()) result.error += " " + reply.statusText;
        return result;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        result.declaredLength = length;
    result.completed = true;
    result.body = std::move(reply.body);
    return result;
}

}  // namespace updates
