#include "common/shown_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "toolkit/ascii.h"
#include "toolkit/visible_text.h"

namespace orbelcast {

namespace {

constexpr std::string_view kMask = "***";
constexpr std::size_t kShortestSecret = 3;
constexpr std::size_t kNone = std::string_view::npos;

std::vector<std::string>& Secrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

// ---- Where an address has a password ------------------------------------------------------------------------------

struct Part {
  std::size_t first;
  std::size_t last;  ///< One past its end.
};

/// The offset of the authority. A password may hold a "://" of its own.
std::size_t AuthorityOf(std::string_view address) {
  const std::size_t scheme = address.find("://");
  const bool is_scheme = std::ranges::all_of(address.substr(0, std::min(scheme, address.size())),
                                             [](char c) { return LowerCase(c) >= 'a' && LowerCase(c) <= 'z'; });
  return scheme == kNone || !is_scheme ? 0 : scheme + 3;
}

bool IsPort(std::string_view text) {
  return !text.empty() && text.size() <= 5 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// scheme://USER:PASSWORD@host. A password that is not encoded may hold any of "@:/?", so that it reaches to the last
/// "@" of all.
std::optional<Part> InUserInfo(std::string_view address) {
  const std::size_t start = AuthorityOf(address);
  const std::size_t end = std::min(address.find_first_of("/?#", start), address.size());
  const std::size_t colon = address.find(':', start);
  if (colon >= end) return std::nullopt;
  if (IsPort(address.substr(colon + 1, end - colon - 1))) return std::nullopt;
  const std::size_t at = address.rfind('@');
  if (at == kNone || at < colon) return std::nullopt;
  return Part{colon + 1, at};
}

/// From `first` to the last `mark` after it: a password may hold a mark itself. To the end where there is none.
Part UpToLast(std::string_view mark, std::string_view address, std::size_t first) {
  const std::size_t last = address.rfind(mark);
  return {first, last == kNone || last < first ? address.size() : last};
}

/// …/$openlogin/USER/PASSWORD/srv_vigilbox$… of commands, …/USER:PASSWORD?live-special… of live pictures. Whichever
/// comes first: either may be part of the other's password.
std::optional<Part> InPath(std::string_view address) {
  constexpr std::string_view kLogin = "/$openlogin/";
  const std::string plain = LowerCase(std::string(address));
  const std::size_t path = address.find('/', AuthorityOf(address));
  if (path == kNone) return std::nullopt;
  const std::size_t login = plain.find(kLogin, path);
  const std::size_t query = std::min(address.find('?', path), address.size());
  const std::size_t colon = std::min(address.find(':', path), plain.find("%3a", path));
  if (login < colon || (login != kNone && colon >= query)) {
    const std::size_t slash = address.find('/', login + kLogin.size());
    if (slash == kNone) return std::nullopt;
    return UpToLast("/srv_vigilbox$", address, slash + 1);
  }
  if (colon >= query) return std::nullopt;
  return UpToLast("?live-special", address, colon + (address[colon] == ':' ? 1 : 3));
}

/// …?user=USER&pwd=PASSWORD&…
std::vector<Part> InQuery(std::string_view address) {
  constexpr std::array<std::string_view, 6> kNames{"pwd", "password", "passwd", "pass", "psw", "passwort"};
  std::vector<Part> parts;
  std::size_t field = address.find('?');
  while (field < address.size()) {
    const std::size_t end = std::min(address.find_first_of("?&;#", field + 1), address.size());
    const std::size_t equals = address.find('=', field);
    const std::string_view name = address.substr(field + 1, std::min(equals, end) - field - 1);
    const bool found =
        std::ranges::any_of(kNames, [&](std::string_view each) { return EqualIgnoringCase(each, name); });
    if (equals < end && found) parts.push_back({equals + 1, end});
    field = end;
  }
  return parts;
}

/// Whether a password is hidden already, in a text that was made of shown ones.
bool IsHidden(std::string_view password) {
  return password.starts_with(kMask) && (password == kMask || password.find_first_of("?@/&.,;)'") == kMask.size());
}

/// In their order, none inside another.
std::vector<Part> PasswordsIn(std::string_view address) {
  std::vector<Part> parts = InQuery(address);
  for (const auto& part : {InUserInfo(address), InPath(address)}) {
    if (part) parts.push_back(*part);
  }
  std::ranges::sort(parts, {}, &Part::first);
  std::vector<Part> apart;
  for (const Part& part : parts) {
    if (part.first >= part.last || IsHidden(address.substr(part.first, part.last - part.first))) continue;
    if (apart.empty() || part.first >= apart.back().last) {
      apart.push_back(part);
    } else {
      apart.back().last = std::max(apart.back().last, part.last);
    }
  }
  return apart;
}

std::string HideParts(std::string_view address) {
  std::string text(address);
  const std::vector<Part> parts = PasswordsIn(address);
  // The last first, so that the places of the others stay.
  std::for_each(parts.rbegin(), parts.rend(),
                [&](const Part& part) { text.replace(part.first, part.last - part.first, kMask); });
  return text;
}

// ---- Finding known passwords --------------------------------------------------------------------------------------

/// The first byte of a text, decoded, and the number of bytes that it takes there: three as "%41".
struct Written {
  char byte;
  std::size_t length;
};

Written FirstOf(std::string_view text) {
  unsigned code = 0;
  if (text.size() >= 3 && text[0] == '%') {
    const char* const end = text.data() + 3;
    if (std::from_chars(text.data() + 1, end, code, 16).ptr == end) return {static_cast<char>(code), 3};
  }
  return {text[0], 1};
}

/// How many bytes of the text's beginning are `secret`, as it is or percent-encoded; 0 where they are not.
std::size_t LengthOf(std::string_view secret, std::string_view text) {
  std::size_t at = 0;
  for (const char wanted : secret) {
    if (at >= text.size()) return 0;
    const Written written = FirstOf(text.substr(at));
    const bool blank = wanted == ' ' && text[at] == '+';
    if (text[at] == wanted || blank) {
      ++at;
    } else if (written.byte == wanted) {
      at += written.length;
    } else {
      return 0;
    }
  }
  return at;
}

std::string HideSecrets(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    std::size_t longest = 0;
    for (const std::string& secret : Secrets()) longest = std::max(longest, LengthOf(secret, text));
    if (longest > 0) {
      shown += kMask;
    } else {
      shown += text.front();
    }
    text.remove_prefix(std::max<std::size_t>(longest, 1));
  }
  return shown;
}

std::string Decoded(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const Written written = FirstOf(text);
    decoded += written.byte;
    text.remove_prefix(written.length);
  }
  return decoded;
}

}  // namespace

void KeepSecret(std::string_view password) {
  for (const std::string& secret : {std::string(password), Decoded(password)}) {
    if (secret.size() >= kShortestSecret && std::ranges::find(Secrets(), secret) == Secrets().end()) {
      Secrets().push_back(secret);
    }
  }
}

void KeepSecretsOf(std::string_view address) {
  for (const Part& part : PasswordsIn(address)) KeepSecret(address.substr(part.first, part.last - part.first));
}

std::string HidePasswordsOfAddress(std::string_view address) {
  return HideSecrets(HideParts(address));
}

std::string HidePasswords(std::string_view text) {
  // Known ones first: they may hold a blank, where an address among other words ends.
  const std::string hidden = HideSecrets(text);
  const std::string plain = LowerCase(hidden);
  std::string shown;
  std::size_t done = 0;
  for (std::size_t scheme = plain.find("http"); scheme != kNone; scheme = plain.find("http", done)) {
    const std::size_t end = std::min(plain.find_first_of(" \t\r\n", scheme), plain.size());
    shown.append(hidden, done, scheme - done).append(HideParts(std::string_view(hidden).substr(scheme, end - scheme)));
    done = end;
  }
  return shown.append(hidden, done);
}

std::string Shown(std::string_view text) {
  return WithoutControls(HidePasswords(text));
}

MaskedAddress::MaskedAddress(std::string_view address) : text_(WithoutControls(HidePasswordsOfAddress(address))) {}

}  // namespace orbelcast
