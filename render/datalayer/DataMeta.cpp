/*
 * Turns the text of a container's meta data into a CDataMeta and answers lookups in it.
 * ParseDataMeta cuts the text into lines and hands each pair to ParseLine, which writes straight
 * into the result. An entry joins the layer read last, so the order of the lines matters. The
 * lookups scan the vectors from the front and return pointers into them, which hold only while
 * those vectors stay unchanged.
 */
#include "render/datalayer/DataMeta.h"

#include <charconv>
#include <cmath>

namespace {

// Gives one part more than there are separators: "a,,b" gives "a", "" and "b", and empty text
// gives one empty part. The parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The whole text must be a number: "12x" fails, although out then already holds 12.
bool Int(std::string_view text, int& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool Degrees(std::string_view text, double& radians) {
  double d;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  // from_chars also reads "nan" and "inf", and a NaN would slip through the range test alone,
  // hence isfinite.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(d) || std::fabs(d) > 360) return false;
  radians = d * M_PI / 180.0;
  return true;
}

bool ParseLine(std::string_view key, std::string_view value, CDataMeta& meta) {
  if (key == "format") return Int(value, meta.format);
  if (key == "version") return Int(value, meta.version);
  if (key == "tilesize") return Int(value, meta.tileSize);
  if (key == "margin") return Int(value, meta.tileMargin);
  if (key == "name") return meta.name.assign(value), true;
  if (key == "product") return meta.product.assign(value), true;
  const std::vector<std::string_view> f = Split(value, ',');
  if (key == "bounds")
    return f.size() == 4 && Degrees(f[0], meta.bounds.west) && Degrees(f[1], meta.bounds.north) &&
           Degrees(f[2], meta.bounds.east) && Degrees(f[3], meta.bounds.south);
  if (key == "layer") {
    CDataLayer layer;
    // Reading f[0] before the size test is fine, as Split returns at least one part.
    layer.key.assign(f[0]);
    if (f.size() != 3 || !Int(f[1], layer.lowestZoom) || !Int(f[2], layer.highestZoom)) return false;
    meta.layers.push_back(std::move(layer));
    return true;
  }
  if (key == "entry") {
    CDataLayerEntry entry;
    entry.name.assign(f[0]);
    if (meta.layers.empty() || f.size() != 3 || !Int(f[1], entry.start) || !Int(f[2], entry.end)) return false;
    meta.layers.back().entries.push_back(std::move(entry));
    return true;
  }
  return false;
}

}  // namespace

bool ParseDataMeta(std::string_view text, CDataMeta& meta) {
  // Starts from the defaults, so layers of an earlier parse don't pile up.
  meta = CDataMeta();
  for (std::string_view line : Split(text, '\n')) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    // Only the first '=' separates, so a value may contain more of them.
    if (eq == std::string_view::npos || !ParseLine(line.substr(0, eq), line.substr(eq + 1), meta)) {
      // Lines before the bad one are already stored; the reset keeps a half-filled result from the
      // caller.
      meta = CDataMeta();
      return false;
    }
  }
  return true;
}

const CDataLayer* CDataMeta::FindLayer(const std::string& key) const {
  for (const CDataLayer& layer : layers)
    if (layer.key == key) return &layer;
  return nullptr;
}

const CDataLayerEntry* CDataLayer::FindEntry(const std::string& name) const {
  for (const CDataLayerEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

const CDataLayerEntry* CDataLayer::SelectEntryForTime(int t) const {
  const CDataLayerEntry *earliest = nullptr, *latest = nullptr;
  for (const CDataLayerEntry& e : entries) {
    // With slices 0 to 60 and 60 to 120, t = 60 picks the second.
    if (e.start <= t && t < e.end) return &e;
    if (!earliest || e.start < earliest->start) earliest = &e;
    if (!latest || e.end > latest->end) latest = &e;
  }
  if (earliest && t < earliest->start) return earliest;
  if (latest && t >= latest->end) return latest;
  // Reached when there are no entries or t falls into a gap between two slices.
  return nullptr;
}

const CDataLayerEntry* CDataLayer::GetDefaultEntry() const {
  if (key != "pfd") return nullptr;
  if (const CDataLayerEntry* e = FindEntry("pfd18m_daily")) return e;
  return entries.empty() ? nullptr : &entries.front();
}
