/*
 * Turns the enemies' JSON text into attacks, kinds, spawn rules and strike values, checking ranges
 * and names on the way. Attacks are read first and then linked into combos, because kinds refer to
 * them by name and store pointers to them. Optional fields left out keep the defaults of the
 * structs they fill, while the first bad field throws through the readers to LoadText, which turns
 * it into an error text. Everything is gathered in a local object, so the caller's content changes
 * only when the whole file is good.
 */
#include "enemies/EnemyContent.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

namespace {

Vector3 ReadVector(const JsonFields& entry, const char* field, Vector3 fallback) {
  if (!entry.Has(field)) return fallback;
  const nlohmann::json& value = entry.Json()[field];
  // Exactly three entries are demanded because the return below indexes 0 to 2 without further
  // size checks.
  if (!value.is_array() || value.size() != 3) entry.Fail(field, "must be [x, y, z]");
  const std::string path = entry.PathOf(field);
  return {entry.As<float>(value[0], path), entry.As<float>(value[1], path), entry.As<float>(value[2], path)};
}

std::string NeedText(const JsonFields& entry, const char* field) {
  std::string text = entry.Need<std::string>(field);
  // Need demands the field itself; a field that is there but empty is refused here.
  if (text.empty()) entry.Fail(field, "must not be empty");
  return text;
}

EnemyAttackAction ReadAttack(const JsonFields& entry) {
  EnemyAttackAction attack;
  attack.Name = NeedText(entry, "Name");
  attack.Animation = NeedText(entry, "Animation");
  // The struct's own value is passed as the default, so a default is changed in EnemyAttackAction
  // and not here.
  attack.AttackScore = entry.Get<int>("AttackScore", attack.AttackScore, 0, 1000);
  attack.RecoveryTime = entry.Get<float>("RecoveryTime", attack.RecoveryTime, 0.0f, 60.0f);
  attack.MinimumAttackAngle = entry.Get<float>("MinimumAttackAngle", attack.MinimumAttackAngle, -180.0f, 180.0f);
  attack.MaximumAttackAngle = entry.Get<float>("MaximumAttackAngle", attack.MaximumAttackAngle, -180.0f, 180.0f);
  attack.MinimumDistanceNeededToAttack =
      entry.Get<float>("MinimumDistanceNeededToAttack", attack.MinimumDistanceNeededToAttack, 0.0f, 100.0f);
  attack.MaximumDistanceNeededToAttack =
      entry.Get<float>("MaximumDistanceNeededToAttack", attack.MaximumDistanceNeededToAttack, 0.0f, 100.0f);
  // Compared after defaults are filled in: a file giving only a minimum of 4 fails against the
  // default maximum of 3.
  if (attack.MaximumDistanceNeededToAttack < attack.MinimumDistanceNeededToAttack)
    entry.Fail("MaximumDistanceNeededToAttack", "must not be less than MinimumDistanceNeededToAttack");
  if (attack.MaximumAttackAngle < attack.MinimumAttackAngle)
    entry.Fail("MaximumAttackAngle", "must not be less than MinimumAttackAngle");
  attack.PushSpeed = entry.Get<float>("PushSpeed", attack.PushSpeed, 0.0f, 50.0f);
  return attack;
}

void ReadAttacks(const JsonFields& root, EnemyContent& read) {
  for (std::size_t i = 0; i < root.Count("Attacks"); ++i) {
    const JsonFields entry = root.Item("Attacks", i);
    EnemyAttackAction attack = ReadAttack(entry);
    // Checked before the attack is added, or it would find itself.
    if (read.FindAttack(attack.Name)) entry.Fail("Name", "\"" + attack.Name + "\" is used by an earlier attack");
    read.Attacks.push_back(std::move(attack));
  }
  // Combos may name any attack of the file, so they are linked once all are read.
  for (std::size_t i = 0; i < root.Count("Attacks"); ++i) {
    const JsonFields entry = root.Item("Attacks", i);
    if (!entry.Has("ComboAction")) continue;
    const std::string combo = NeedText(entry, "ComboAction");
    const EnemyAttackAction* follow = read.FindAttack(combo);
    if (!follow) entry.Fail("ComboAction", "names no attack of the file (\"" + combo + "\")");
    // Index i matches the file's entry because the first loop added exactly one attack for each or
    // threw. The pointer stays good because loading adds nothing to Attacks after this.
    read.Attacks[i].ComboAction = follow;
  }
}

EnemyKind::Part ReadPart(const JsonFields& entry) {
  EnemyKind::Part part;
  part.Path = NeedText(entry, "Path");
  part.Model = NeedText(entry, "Model");
  part.Position = ReadVector(entry, "Position", part.Position);
  part.Joint = ReadVector(entry, "Joint", part.Joint);
  return part;
}

// Needs read.Attacks complete, since a kind's attack names are looked up there and kept as
// pointers.
EnemyKind ReadKind(const JsonFields& entry, const EnemyContent& read) {
  EnemyKind kind;
  kind.Name = NeedText(entry, "Name");
  kind.Animations = NeedText(entry, "Animations");
  for (std::size_t i = 0; i < entry.Count("Parts"); ++i) kind.Parts.push_back(ReadPart(entry.Item("Parts", i)));
  if (kind.Parts.empty()) entry.Fail("Parts", "needs at least one part");
  const std::string start = entry.Get<std::string>("Start", "Idle");
  if (start != "Idle" && start != "Ambush") entry.Fail("Start", "must be \"Idle\" or \"Ambush\"");
  kind.StartsInAmbush = start == "Ambush";
  kind.HealthLevel = entry.Get<int>("HealthLevel", kind.HealthLevel, 1, 1000);
  kind.Speed = entry.Get<float>("Speed", kind.Speed, 0.1f, 20.0f);
  kind.Radius = entry.Get<float>("Radius", kind.Radius, 0.1f, 2.0f);
  kind.Height = entry.Get<float>("Height", kind.Height, 0.2f, 4.0f);
  kind.DetectionRadius = entry.Get<float>("DetectionRadius", kind.DetectionRadius, 0.0f, 100.0f);
  kind.MaximumAggroRadius = entry.Get<float>("MaximumAggroRadius", kind.MaximumAggroRadius, 0.1f, 20.0f);
  kind.AllowAIToPerformCombos = entry.Get<bool>("AllowAIToPerformCombos", kind.AllowAIToPerformCombos);
  kind.ComboLikelyHood = entry.Get<float>("ComboLikelyHood", kind.ComboLikelyHood, 0.0f, 100.0f);
  const nlohmann::json& attacks = entry.Array("Attacks");
  for (std::size_t i = 0; i < attacks.size(); ++i) {
    // The entries are plain strings rather than objects, so the path for messages is built by
    // hand, ending for example in Attacks[2] for the third.
    const std::string path = entry.PathOf("Attacks") + "[" + std::to_string(i) + "]";
    const std::string name = entry.As<std::string>(attacks[i], path);
    const EnemyAttackAction* attack = read.FindAttack(name);
    if (!attack) JsonFields::Fail(entry.File(), path, "names no attack of the file (\"" + name + "\")");
    kind.Attacks.push_back(attack);
  }
  kind.SpawnWeight = entry.Get<int>("SpawnWeight", kind.SpawnWeight, 0, 1000);
  const JsonFields sounds = entry.Object("Sounds");
  kind.AttackSound = sounds.Get<std::string>("Attack", "");
  kind.HurtSound = sounds.Get<std::string>("Hurt", "");
  kind.DeathSound = sounds.Get<std::string>("Death", "");
  return kind;
}

EnemySpawnRules ReadSpawn(const JsonFields& spawn) {
  EnemySpawnRules rules;
  rules.MaximumEnemies = spawn.Get<int>("MaximumEnemies", rules.MaximumEnemies, 0, 200);
  rules.MinimumDistance = spawn.Get<float>("MinimumDistance", rules.MinimumDistance, 0.0f, 500.0f);
  rules.MaximumDistance = spawn.Get<float>("MaximumDistance", rules.MaximumDistance, 0.0f, 500.0f);
  if (rules.MaximumDistance < rules.MinimumDistance)
    spawn.Fail("MaximumDistance", "must not be less than MinimumDistance");
  rules.DespawnDistance = spawn.Get<float>("DespawnDistance", rules.DespawnDistance, 0.0f, 1000.0f);
  // Equal distances are refused too: with a maximum of 60, a despawn distance of 60 fails and 61
  // passes.
  if (rules.DespawnDistance <= rules.MaximumDistance)
    spawn.Fail("DespawnDistance", "must be more than MaximumDistance (new enemies would go at once)");
  rules.IntervalSeconds = spawn.Get<float>("IntervalSeconds", rules.IntervalSeconds, 0.0f, 3600.0f);
  rules.Attempts = spawn.Get<int>("Attempts", rules.Attempts, 1, 100);
  rules.CorpseSeconds = spawn.Get<float>("CorpseSeconds", rules.CorpseSeconds, 0.0f, 600.0f);
  return rules;
}

}  // namespace

const EnemyAttackAction* EnemyContent::FindAttack(std::string_view name) const {
  // Loading refuses duplicate names, so the first match is the only one. Null means no attack has
  // that name, and callers must check for it.
  for (const EnemyAttackAction& attack : Attacks)
    if (attack.Name == name) return &attack;
  return nullptr;
}

// The result points into a vector, so adding a kind afterwards may invalidate it.
const EnemyKind* EnemyContent::FindKind(std::string_view name) const {
  for (const EnemyKind& kind : Kinds)
    if (kind.Name == name) return &kind;
  return nullptr;
}

bool EnemyContent::LoadText(std::string_view text, const std::string& fileName, EnemyContent& out, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    EnemyContent read;
    ReadAttacks(root, read);
    for (std::size_t i = 0; i < root.Count("Kinds"); ++i) {
      const JsonFields entry = root.Item("Kinds", i);
      EnemyKind kind = ReadKind(entry, read);
      if (read.FindKind(kind.Name)) entry.Fail("Name", "\"" + kind.Name + "\" is used by an earlier kind");
      read.Kinds.push_back(std::move(kind));
    }
    read.Spawn = ReadSpawn(root.Object("Spawn"));
    const JsonFields strike = root.Object("PlayerStrike");
    read.Strike.Damage = strike.Get<int>("Damage", read.Strike.Damage, 0, 100000);
    read.Strike.Reach = strike.Get<float>("Reach", read.Strike.Reach, 0.5f, 20.0f);
    // Moved rather than copied, so kinds and combos still point at the same attacks, now owned by
    // out. Pointers into what out held before are dead afterwards.
    out = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    // Only JsonFields::Error ends up here; other exceptions pass on to the caller. Either way out
    // is untouched, since it is assigned as the last step of the try block.
    error = e.what();
    return false;
  }
}

bool EnemyContent::Load(const std::filesystem::path& file, EnemyContent& out, std::string& error) {
  std::string text;
  // A file that cannot be read ends here with out unchanged; otherwise its path goes along to name
  // the file in messages.
  if (!AtomicFile::Read(file, text, error)) return false;
  return LoadText(text, file.string(), out, error);
}

}  // namespace Stonemere
