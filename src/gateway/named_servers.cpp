#include "gateway/named_servers.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>

#include "protocol/base64.h"
#include "protocol/text.h"
#include "toolkit/ascii.h"

namespace orbelcast {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";
/// The beginning of a server command's path, which its login follows.
constexpr std::string_view kLoginBase = "/$openlogin/";
/// A shorter password is a part of too many words.
constexpr std::size_t kLeastHiddenAlone = 3;

bool IsName(std::string_view name) {
  return !name.empty() && name.size() <= NamedServers::kMaxNameBytes && std::ranges::all_of(name, [](char each) {
    return (each >= 'a' && each <= 'z') || (each >= '0' && each <= '9') || each == '-' || each == '_';
  });
}

/// The place behind "http://NAME" and a port; npos where the address has no such beginning.
std::size_t EndOfServer(std::string_view url) {
  if (!StartsWithIgnoringCase(url, kHttp)) return std::string_view::npos;
  return std::min(url.find_first_of("/?#", kHttp.size()), url.size());
}

/// The target with the login where it has an empty one: behind "$openlogin", or as its path's last part.
std::string WithLogin(std::string_view target, const std::pair<std::string, std::string>& login) {
  const auto& [user, password] = login;
  if (target.starts_with(kLoginBase) && target.substr(kLoginBase.size()).starts_with("//")) {
    return std::string(kLoginBase) + user + "/" + password + std::string(target.substr(kLoginBase.size() + 1));
  }
  const std::size_t end = std::min(target.find('?'), target.size());
  const std::string_view path = target.substr(0, end);
  if (!path.ends_with("/:")) return std::string(target);
  return std::string(path.substr(0, end - 1)) + user + ":" + password + std::string(target.substr(end));
}

bool IsLetterOrDigit(char each) {
  return std::isalnum(static_cast<unsigned char>(each)) != 0;
}

std::string PercentEncoded(std::string_view text) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char each : text) {
    const auto byte = static_cast<unsigned char>(each);
    if (IsLetterOrDigit(each) || std::string_view("-._~").find(each) != std::string_view::npos) {
      encoded += each;
    } else {
      encoded += {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
    }
  }
  return encoded;
}

/// Whether what is at that place of the text goes on as a host's name or number would.
bool GoesOn(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  if (IsLetterOrDigit(text[at])) return true;
  return (text[at] == '.' || text[at] == '-') && at + 1 < text.size() && IsLetterOrDigit(text[at + 1]);
}

/// The text with `host` replaced where it is no part of a longer one, as 10.0.0.5 is of 10.0.0.50.
std::string WithHostReplaced(std::string_view text, std::string_view host, std::string_view with) {
  std::string replaced;
  std::size_t done = 0;
  for (std::size_t at = text.find(host); at != std::string_view::npos; at = text.find(host, at + 1)) {
    const bool begins = at == 0 || (!IsLetterOrDigit(text[at - 1]) && text[at - 1] != '.' && text[at - 1] != '-');
    if (at < done || !begins || GoesOn(text, at + host.size())) continue;
    replaced.append(text.substr(done, at - done)).append(with);
    done = at + host.size();
  }
  return replaced.append(text.substr(done));
}

std::string WithoutLogin(std::string text, const std::string& user, const std::string& password) {
  text = Replaced(text, EncodeBase64(user + ":" + password), "***");
  for (const char* const between : {":", "/"}) {
    if (!password.empty()) text = Replaced(text, user + between + password, std::string("***") + between + "***");
  }
  if (password.size() < kLeastHiddenAlone) return text;
  return Replaced(Replaced(text, password, "***"), PercentEncoded(password), "***");
}

/// A text of the server's without what pages are not to know.
std::string Hidden(std::string text, const NamedServer& server) {
  if (server.login) text = WithoutLogin(std::move(text), server.login->first, server.login->second);
  text = WithHostReplaced(text, "//" + server.authority, "//" + server.name);
  text = WithHostReplaced(text, "//" + server.host, "//" + server.name);
  // A host of one word may be a word of the text's.
  if (server.authority.find_first_of(".:") == std::string::npos) return text;
  text = WithHostReplaced(text, server.authority, server.name);
  if (server.host.find_first_of(".:") == std::string::npos) return text;
  return WithHostReplaced(text, server.host, server.name);
}

bool IsPicture(std::string_view content_type, std::span<const std::uint8_t> bytes) {
  const bool is_jpeg = bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
  return is_jpeg || StartsWithIgnoringCase(content_type, "image/");
}

}  // namespace

std::optional<std::string> NamedServers::Add(std::string_view name, std::string_view address) {
  NamedServer server;
  server.name = LowerCase(std::string(name));
  if (!IsName(server.name)) return "a name has at most 32 letters, digits, - and _";
  if (servers_.size() >= kMaxServers) return "there are more servers than may be";
  if (servers_.contains(server.name)) return "the name is there twice";
  const bool secure = StartsWithIgnoringCase(address, kHttps);
  if (!secure && !StartsWithIgnoringCase(address, kHttp)) return "expected 'NAME = http://USER:PASSWORD@HOST:PORT'";
  const std::string_view scheme = secure ? kHttps : kHttp;
  address.remove_prefix(scheme.size());
  if (const std::size_t at = address.rfind('@'); at != std::string_view::npos) {
    const std::string_view login = address.substr(0, at);
    const std::size_t colon = std::min(login.find(':'), login.size());
    server.login.emplace(login.substr(0, colon), login.substr(std::min(colon + 1, login.size())));
    address.remove_prefix(at + 1);
  }
  if (address.ends_with('/')) address.remove_suffix(1);
  server.authority = LowerCase(std::string(address));
  const std::size_t bracket = server.authority.find(']');
  const std::size_t colon = server.authority.find(':', bracket == std::string::npos ? 0 : bracket);
  server.host = server.authority.substr(0, colon);
  const std::string asked =
      server.host == server.authority ? server.host + (secure ? ":443" : ":80") : server.authority;
  if (asked.ends_with('*') || !allowed_.Add(asked)) return "the address is to end with HOST or HOST:PORT";
  server.origin = std::string(scheme) + server.authority;
  servers_[server.name] = server;
  return std::nullopt;
}

const NamedServer* NamedServers::Find(std::string_view url) const {
  const std::size_t end = EndOfServer(url);
  if (end == std::string_view::npos) return nullptr;
  const std::string_view authority = url.substr(kHttp.size(), end - kHttp.size());
  const std::size_t colon = std::min(authority.find(':'), authority.size());
  const std::string_view port = authority.substr(colon);
  if (port.find_first_not_of("0123456789", 1) != std::string_view::npos) return nullptr;
  const auto found = servers_.find(LowerCase(std::string(authority.substr(0, colon))));
  return found == servers_.end() ? nullptr : &found->second;
}

std::string NamedServers::Hide(std::string text) const {
  if (servers_.empty()) return text;
  if (text.size() > kMaxServerTextBytes) return {};
  for (const auto& [name, server] : servers_) text = Hidden(std::move(text), server);
  return text;
}

std::vector<std::string> NamedServers::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, server] : servers_) names.push_back(name);
  return names;
}

class NamedServersHttp::Request final : public ForwardingHttpRequest {
 public:
  Request(std::shared_ptr<HttpRequest> request, std::shared_ptr<const NamedServers> servers)
      : ForwardingHttpRequest(std::move(request)), servers_(std::move(servers)) {}

  bool Open(std::string_view method, std::string_view url, bool async) override {
    headers_.clear();
    server_ = servers_->Find(url);
    if (server_ == nullptr) return Forwarded()->Open(method, url, async);
    const std::string_view target = url.substr(EndOfServer(url));
    const auto& login = server_->login;
    const bool opened =
        Forwarded()->Open(method, server_->origin + (login ? WithLogin(target, *login) : std::string(target)), async);
    return opened && (!login || Forwarded()->SetCredentials(login->first, login->second, 0));
  }
  bool Send() override {
    headers_.clear();
    return Forwarded()->Send();
  }
  std::string_view GetResponseHeader(std::string_view name) override {
    const std::string_view value = Forwarded()->GetResponseHeader(name);
    if (server_ == nullptr || value.empty()) return value;
    return headers_.insert_or_assign(std::string(name), Hidden(std::string(value), *server_)).first->second;
  }
  std::string GetAllResponseHeaders() override { return servers_->Hide(Forwarded()->GetAllResponseHeaders()); }
  std::string ResponseText() override { return servers_->Hide(Forwarded()->ResponseText()); }
  FrameBytes ResponseBody() override {
    FrameBytes body = Forwarded()->ResponseBody();
    const auto bytes = body.Bytes();
    if (IsPicture(Forwarded()->GetResponseHeader("Content-Type"), bytes)) return body;
    if (servers_->Empty()) return body;
    const std::string shown = servers_->Hide({bytes.begin(), bytes.end()});
    return FrameBytes(FrameBytes::Storage(shown.begin(), shown.end()));
  }

 private:
  const std::shared_ptr<const NamedServers> servers_;        // a request may outlive its factory
  const NamedServer* server_ = nullptr;                      ///< Of the address that was opened; null for any other.
  std::map<std::string, std::string, std::less<>> headers_;  ///< Values that were given, until the next exchange.
};

std::shared_ptr<HttpRequest> NamedServersHttp::Create() {
  return std::make_shared<Request>(http_.Create(), servers_);
}

}  // namespace orbelcast
