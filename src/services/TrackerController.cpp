/*
 * Delivers analytics events to the registered senders and holds record events off until all of
 * them have reported ready. Start asks each sender once; the answers meet in a shared Readiness,
 * which Update watches to log a failure. LogFields and SetUserProperty drop what comes before that
 * readiness, while LogEventML and SendEvent do not ask for it. All four end in Deliver, which
 * stamps the event with user and time.
 */
#include "services/TrackerController.h"

#include <chrono>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Stonemere::Analytics {

void TrackerController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(GetGameObject());
    return;
  }
  _instance = this;
  GameObject::DontDestroyOnLoad(GetGameObject());
}

void TrackerController::Start() {
  // A duplicate turned away in Awake must not question the senders.
  if (_instance != this) return;
  auto readiness = std::make_shared<Readiness>();
  _readiness = readiness;
  if (Senders.empty()) {
    readiness->Failure = -1;  // nowhere to deliver
    return;
  }
  // Set before the first question, since a sender may answer inside the call.
  readiness->Pending = int(Senders.size());
  for (AnalyticsSender* sender : Senders)
    sender->CheckDependencies([readiness](int status) {
      if (status != 0) {
        int none = 0;
        // The exchange succeeds only while Failure is 0, so the first failure's status is the one
        // kept.
        readiness->Failure.compare_exchange_strong(none, status);
      }
      // fetch_sub returns the count before the subtraction: with two senders the answers see 2 and
      // 1, and the one that sees 1 is the last. Failure is written before the countdown, so the
      // last answer also sees an earlier sender's failure.
      if (readiness->Pending.fetch_sub(1) == 1 && readiness->Failure == 0) readiness->Ready = true;
    });
}

void TrackerController::Update() {
  for (AnalyticsSender* sender : Senders) sender->Pump();
  if (_failureLogged || !_readiness || _readiness->Failure == 0) return;
  _failureLogged = true;
  Log::Error("Analytics dependencies are not available (status " + std::to_string(_readiness->Failure.load()) +
             "); no analytics events are sent this run");
  Log::Info("google rc failed");
}

void TrackerController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void TrackerController::LogFields(const EventFields& fields) {
  if (!AnalyticsIsReady()) return;
  _parameterName.clear();
  _parameterValue.clear();
  for (const EventField& field : fields) {
    if (!field.Value || *field.Value == _null) continue;
    _parameterName.emplace_back(field.Name);
    _parameterValue.push_back(*field.Value);
  }
  if (_parameterValue.empty()) return;
  AnalyticsEvent event;
  event.Name = _parameterValue.front();
  // Index 0 has become the event's name, so the parameters start at 1.
  for (std::size_t i = 1; i < _parameterName.size(); ++i) event.Parameters.emplace_back(_parameterName[i], _parameterValue[i]);
  Deliver(std::move(event));
}

void TrackerController::LogEventML(const std::string& eventName) {
  AnalyticsEvent event;
  event.Name = eventName;
  Deliver(std::move(event));
}

void TrackerController::SendEvent(const std::string& eventName,
                                  std::vector<std::pair<std::string, std::string>> parameters) {
  AnalyticsEvent event;
  event.Name = eventName;
  event.Parameters = std::move(parameters);
  Deliver(std::move(event));
}

void TrackerController::SetUserProperty(const EventFields& fields) {
  if (!AnalyticsIsReady() || fields.size() < 2 || !fields[0].Value || !fields[1].Value) return;
  AnalyticsEvent property;
  property.Type = AnalyticsEvent::Kind::UserProperty;
  property.Name = *fields[0].Value;
  property.Parameters.emplace_back("value", *fields[1].Value);
  Deliver(std::move(property));
}

void TrackerController::Deliver(AnalyticsEvent event) const {
  event.UserId = UserId;
  event.TimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  for (AnalyticsSender* sender : Senders) sender->Send(event);
}

}  // namespace Stonemere::Analytics
