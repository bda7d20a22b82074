/*
 * Plays the server's end of the frame protocol from a table of rules, on top of a
 * LoopbackWsServer. Each text received is recorded, shown to the observer and then handled: a
 * "Ping" gets a "Pong" if the options say so, and a "Req" goes by the rule for its action. The
 * callbacks run on the server's thread while the test sets rules and reads records from its own,
 * so mutex_ guards what they share and changed_ wakes WaitUntil.
 */
#include "tests/support/ws/scripted_ws_server.h"

#include <set>
#include <stdexcept>

namespace xq::test {
namespace {

JObjectPtr Frame(std::string_view kind) {
  JObjectPtr frame = JObject::New();
  frame->Add("T", kind);
  return frame;
}

ScriptRule ReadRule(const std::string& action, const JObjectPtr& fields) {
  static const std::set<std::string> known = {"result",   "error",  "delay",
                                              "noAnswer", "pushes", "kill"};
  // An unknown key throws, so a misspelt one does not pass as a rule that does nothing.
  for (const std::string& key : fields->Keys())
    if (!known.contains(key))
      throw std::invalid_argument("script rule " + action + ": unknown key \"" + key + "\"");
  ScriptRule rule;
  rule.result = fields["result"];
  rule.error = fields["error"]->GetString();
  rule.delay = std::chrono::milliseconds(fields["delay"]->OptInt(0));
  rule.noAnswer = fields["noAnswer"]->OptBool(false);
  const JArrayPtr pushes = fields["pushes"]->OptArray();
  for (const JTokenPtr& push : pushes)
    rule.pushes.emplace_back(push["A"]->AsString(), push["P"]->GetObject());
  rule.kill = fields["kill"]->GetString();
  return rule;
}

}  // namespace

std::map<std::string, ScriptRule> ScriptedWsServer::ReadRules(const JObjectPtr& rules) {
  std::map<std::string, ScriptRule> out;
  for (const auto& [action, fields] : rules) out[action] = ReadRule(action, fields->AsObject());
  return out;
}

ScriptedWsServer::ScriptedWsServer(Options options) : options_(std::move(options)) {
  LoopbackWsServer::Handlers handlers;
  handlers.onOpen = [this](ConnectionId id) { OnOpen(id); };
  handlers.onMessage = [this](ConnectionId id, std::string text) {
    OnMessage(id, std::move(text));
  };
  handlers.onClose = [this](ConnectionId id) { OnClose(id); };
  LoopbackWsServer::Options serverOptions;
  serverOptions.port = options_.port;
  serverOptions.tls = options_.tls;
  serverOptions.lifetime = options_.lifetime;
  // The server's thread may call the handlers at once, so this comes last.
  server_ = std::make_unique<LoopbackWsServer>(std::move(handlers), std::move(serverOptions));
}

namespace {

JObjectPtr ParseScript(const std::string& script) {
  JObjectPtr parsed = JObject::Parse(script);
  if (!parsed) throw std::invalid_argument("a server script is a JSON object");
  return parsed;
}

}  // namespace

ScriptedWsServer::ScriptedWsServer(const std::string& script, Options options)
    : ScriptedWsServer(ParseScript(script), std::move(options)) {}

ScriptedWsServer::ScriptedWsServer(const JObjectPtr& script, Options options)
    : ScriptedWsServer([&] {
        const double lifetime = script["lifetime"]->OptDouble(-1);
        // The script gives seconds: 1.5 becomes 1500 ms. Zero, a negative number or no value keeps
        // the lifetime from the options.
        if (lifetime > 0)
          options.lifetime = std::chrono::milliseconds(static_cast<int64_t>(lifetime * 1000));
        options.answerPings = script["answerPings"]->OptBool(options.answerPings);
        return std::move(options);
      }()) {
  // The delegated constructor has already started the server's thread, hence the lock below. As it
  // has completed, a throw from ReadRules still runs the destructor, which stops the server.
  std::map<std::string, ScriptRule> rules = ReadRules(script["rules"]->OptObject());
  std::lock_guard lock(mutex_);
  rules_ = std::move(rules);
}

ScriptedWsServer::~ScriptedWsServer() {
  // The handlers use this object's members, so the thread has to end before they are destroyed.
  server_->Stop();
}

void ScriptedWsServer::SetRule(const std::string& action, ScriptRule rule) {
  std::lock_guard lock(mutex_);
  rules_[action] = std::move(rule);
}

void ScriptedWsServer::SetObserver(std::function<void(const Record&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

int64_t ScriptedWsServer::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void ScriptedWsServer::OnOpen(ConnectionId) {
  std::lock_guard lock(mutex_);
  connections_.push_back(Elapsed());
  ++open_;
  changed_.notify_all();
}

void ScriptedWsServer::OnClose(ConnectionId) {
  std::lock_guard lock(mutex_);
  --open_;
  changed_.notify_all();
}

void ScriptedWsServer::OnMessage(ConnectionId id, std::string text) {
  Record record{Elapsed(), id, std::move(text), nullptr};
  record.frame = JObject::OptParse(record.text, nullptr);
  std::function<void(const Record&)> observer;
  {
    std::lock_guard lock(mutex_);
    received_.push_back(record);
    observer = observer_;
    changed_.notify_all();
  }
  // Called without the lock, so the observer may use methods that take it, and before the answer,
  // so a rule it sets already holds for this request.
  if (observer) observer(record);
  // Text that is not a JSON object is recorded but gets no reply.
  if (!record.frame) return;
  const std::string kind = record.frame["T"]->OptString();
  if (kind == "Ping" && options_.answerPings) {
    JObjectPtr pong = Frame("Pong");
    pong->Add("P", record.frame["P"]);
    server_->Send(id, pong->ToString());
  } else if (kind == "Req") {
    Answer(id, record.frame);
  }
}

void ScriptedWsServer::Answer(ConnectionId id, const JObjectPtr& request) {
  const std::optional<int32_t> requestId = request["ID"]->GetInt();
  if (!requestId) return;
  // Copied when the request comes in, so a SetRule during the delay does not change this answer.
  // An action without a rule gets an empty object at once.
  ScriptRule rule;
  {
    std::lock_guard lock(mutex_);
    const auto found = rules_.find(request["A"]->OptString());
    if (found != rules_.end())
      rule = found->second;
    else
      rule.result = JObject::New();
  }
  // The delay does not block the thread: while one request waits out its 100 ms, a later one
  // without a delay is answered first.
  if (rule.delay.count() > 0)
    server_->After(rule.delay, [this, id, requestId, rule] { Perform(id, *requestId, rule); });
  else
    Perform(id, *requestId, rule);
}

void ScriptedWsServer::Perform(ConnectionId id, int requestId, const ScriptRule& rule) {
  if (!rule.noAnswer) {
    JObjectPtr answer = Frame("Resp");
    answer->Add("ID", requestId);
    if (rule.error) answer->Add("E", *rule.error);
    if (rule.result && !rule.result->IsNone()) answer->Add("P", rule.result);
    server_->Send(id, answer->ToString());
  }
  // Sends are posted in this order, so the client gets the answer first, then the pushes, then the
  // kill.
  for (const auto& [action, params] : rule.pushes) server_->Send(id, PushText(action, params));
  // Only a frame is sent; this side does not close the connection.
  if (rule.kill) {
    JObjectPtr kill = Frame("Kill");
    kill->Add("R", *rule.kill);
    server_->Send(id, kill->ToString());
  }
}

std::string ScriptedWsServer::PushText(const std::string& action, const JObjectPtr& params) {
  JObjectPtr push = Frame("Push");
  {
    std::lock_guard lock(mutex_);
    // One count serves all connections, raised by the server's thread for a rule's pushes and by
    // the caller's through Push.
    push->Add("ID", ++lastFrameId_);
  }
  push->Add("A", action);
  if (params) push->Add("P", params);
  return push->ToString();
}

void ScriptedWsServer::SendToAll(const std::string& text) {
  server_->Broadcast(text);
}

void ScriptedWsServer::Push(const std::string& action, const JObjectPtr& params) {
  SendToAll(PushText(action, params));
}

void ScriptedWsServer::Kill(const std::string& reason) {
  JObjectPtr kill = Frame("Kill");
  kill->Add("R", reason);
  SendToAll(kill->ToString());
}

std::vector<ScriptedWsServer::Record> ScriptedWsServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<ScriptedWsServer::Record> ScriptedWsServer::Requests(const std::string& action) const {
  std::vector<Record> out;
  for (const Record& record : Received()) {
    if (!record.frame) continue;
    const std::string kind = record.frame["T"]->OptString();
    // Pushes from the client count too, and an empty action matches every one.
    if ((kind == "Req" || kind == "Push") &&
        (action.empty() || record.frame["A"]->OptString() == action))
      out.push_back(record);
  }
  return out;
}

std::vector<int64_t> ScriptedWsServer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int ScriptedWsServer::OpenConnections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

// Calls ready without the lock, so it can use the methods that take it, and before looking at the
// deadline, so even a limit of 0 gives it one try. With no events and a limit of 50 ms it is tried
// at about 0, 20, 40 and 60 ms before false is returned.
bool ScriptedWsServer::WaitUntil(const std::function<bool()>& ready,
                                 std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    std::unique_lock lock(mutex_);
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Woken by every event; the short bound covers one that came before the wait began.
    changed_.wait_for(lock, std::chrono::milliseconds(20));
  }
}

}  // namespace xq::test
