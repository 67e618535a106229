/*
 * Converts an event to one line of JSON and back. Write builds the object in a fixed field order,
 * and Read checks the nesting, parses without exceptions and tests each field before using it.
 * TypeText and ReadType are a pair: a kind added to one needs the same text in the other.
 */
#include "services/AnalyticsEventJson.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonNesting.h"

namespace Stonemere::Analytics {

namespace {
const char* TypeText(AnalyticsEvent::Kind kind) { return kind == AnalyticsEvent::Kind::Event ? "event" : "user_property"; }

bool ReadType(const nlohmann::ordered_json& type, AnalyticsEvent::Kind& kind) {
  // Comparing JSON with a text is simply false for a number, null or object, so a wrong type is
  // refused without an exception.
  if (type == "event") kind = AnalyticsEvent::Kind::Event;
  else if (type == "user_property") kind = AnalyticsEvent::Kind::UserProperty;
  else return false;
  return true;
}
}  // namespace

std::string AnalyticsEventJson::Write(const AnalyticsEvent& event) {
  // The ordered object keeps the parameters in the event's order, where a plain json object would
  // sort them by name. A repeated name keeps its first place and takes the last value.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [name, value] : event.Parameters) params[name] = value;
  // A line break inside a text is dumped as an escape, so an event never spans two lines; the
  // line-by-line readers depend on that.
  const nlohmann::ordered_json line{{"type", TypeText(event.Type)},
                                    {"name", event.Name},
                                    {"params", std::move(params)},
                                    {"user", event.UserId},
                                    {"time", event.TimeMs}};
  // Text that is not valid UTF-8 is replaced rather than failing the whole line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsEventJson::Read(std::string_view text, AnalyticsEvent& event, std::string& problem) {
  if (!JsonNesting::Check(text, problem)) return false;
  const nlohmann::ordered_json line = nlohmann::ordered_json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    problem = "is not a JSON object";
    return false;
  }
  const auto type = line.find("type"), name = line.find("name"), params = line.find("params");
  const auto user = line.find("user"), time = line.find("time");
  AnalyticsEvent read;
  if (type == line.end() || !ReadType(*type, read.Type)) {
    problem = "\"type\" must be \"event\" or \"user_property\"";
    return false;
  }
  if (name == line.end() || !name->is_string() || user == line.end() || !user->is_string()) {
    problem = "\"name\" and \"user\" must be texts";
    return false;
  }
  // 1 passes; 1.0 is parsed as a floating-point number and is refused.
  if (time == line.end() || !time->is_number_integer()) {
    problem = "\"time\" must be a whole number";
    return false;
  }
  if (params == line.end() || !params->is_object()) {
    problem = "\"params\" must be an object";
    return false;
  }
  for (const auto& [key, value] : params->items()) {
    if (!value.is_string()) {
      problem = "parameter \"" + key + "\" must be a text";
      return false;
    }
    read.Parameters.emplace_back(key, value.get<std::string>());
  }
  read.Name = name->get<std::string>();
  read.UserId = user->get<std::string>();
  read.TimeMs = time->get<std::int64_t>();
  // Assigned last, so a false return leaves the caller's event as it was.
  event = std::move(read);
  return true;
}

}  // namespace Stonemere::Analytics
