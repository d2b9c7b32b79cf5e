#include "masked_address.h"

#include <algorithm>

#include "platform/ascii.h"

namespace orbelcast {

namespace {

constexpr std::string_view kMask = "***";
constexpr std::string_view kOpenLogin = "/$openlogin/";

// scheme://USER:PASSWORD@host. The password may hold "@" and ":" itself, the host neither before a slash.
void MaskUserInfo(std::string& text) {
  const std::size_t scheme = text.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(text.find_first_of("/?#", start), text.size());
  const std::size_t at = text.substr(0, end).rfind('@');
  if (at == std::string::npos || at < start) return;
  const std::size_t colon = text.find(':', start);
  if (colon < at) text.replace(colon + 1, at - colon - 1, kMask);
}

// …/$openlogin/USER/PASSWORD/…, as camera servers take it in the path.
void MaskOpenLogin(std::string& text) {
  const std::size_t login = LowerCase(text).find(kOpenLogin);
  if (login == std::string::npos) return;
  const std::size_t user = login + kOpenLogin.size();
  const std::size_t slash = text.find('/', user);
  if (slash == std::string::npos) return;
  const std::size_t end = std::min(text.find_first_of("/?", slash + 1), text.size());
  text.replace(slash + 1, end - slash - 1, kMask);
}

// …/USER:PASSWORD?…, as live addresses carry it: the last segment of the path.
void MaskLiveLogin(std::string& text) {
  const std::size_t scheme = text.find("://");
  const std::size_t path = text.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (path == std::string::npos) return;
  const std::size_t end = std::min(text.find('?', path), text.size());
  const std::size_t segment = text.rfind('/', end - 1);
  const std::size_t colon = text.find(':', segment);
  if (colon < end) text.replace(colon + 1, end - colon - 1, kMask);
}

}  // namespace

MaskedAddress::MaskedAddress(std::string_view address) : text_(WithoutControls(std::string(address))) {
  MaskUserInfo(text_);
  MaskOpenLogin(text_);
  MaskLiveLogin(text_);
}

}  // namespace orbelcast
