#include "render/contour/Contours.h"

#include <cmath>

namespace {

// Lines are singly linked node lists so that joining two is constant time.
class CLineSet {
 public:
  int NewLine(float x, float y) {
    m_lines.push_back(Line{0, -1, -1, true});
    const int id = static_cast<int>(m_lines.size()) - 1;
    Append(id, x, y);
    return id;
  }
  void Append(int id, float x, float y) {
    Line& l = m_lines[id];
    const int n = NewNode(x, y);
    if (l.tail >= 0)
      m_nodes[l.tail].next = n;
    else
      l.head = n;
    l.tail = n;
    ++l.count;
  }
  void Prepend(int id, float x, float y) {
    Line& l = m_lines[id];
    const int n = NewNode(x, y);
    m_nodes[n].next = l.head;
    l.head = n;
    if (l.tail < 0) l.tail = n;
    ++l.count;
  }
  // b's tail followed by a's head; a line joined to itself closes.
  void Join(int a, int b, std::vector<int>& slots) {
    if (a == b) {
      const Node head = m_nodes[m_lines[a].head];
      Append(a, head.x, head.y);
      return;
    }
    Line &la = m_lines[a], &lb = m_lines[b];
    m_nodes[lb.tail].next = la.head;
    lb.tail = la.tail;
    lb.count += la.count;
    la = Line{0, -1, -1, false};
    for (int& s : slots)
      if (s == a) s = b;
  }
  float HeadX(int id) const { return m_nodes[m_lines[id].head].x; }
  float HeadY(int id) const { return m_nodes[m_lines[id].head].y; }
  float TailX(int id) const { return m_nodes[m_lines[id].tail].x; }
  float TailY(int id) const { return m_nodes[m_lines[id].tail].y; }

  void Output(std::vector<ContourLine>& out) const {
    for (const Line& l : m_lines) {
      if (!l.alive) continue;
      ContourLine line;
      line.reserve(l.count);
      for (int n = l.head; n >= 0; n = m_nodes[n].next)
        line.push_back(ContourPoint{m_nodes[n].x - 0.5f, m_nodes[n].y - 0.5f});
      out.push_back(std::move(line));
    }
  }

 private:
  struct Node {
    float x, y;
    int next;
  };
  struct Line {
    int count, head, tail;
    bool alive;
  };
  int NewNode(float x, float y) {
    m_nodes.push_back(Node{x, y, -1});
    return static_cast<int>(m_nodes.size()) - 1;
  }
  std::vector<Node> m_nodes;
  std::vector<Line> m_lines;
};

float Frac(float v) { return v - std::floor(v); }

}  // namespace

float ContourFraction(int a, int level, int b) {
  if (a == b) return 0.5f;
  return 0.02f + 0.96f * static_cast<float>(level - a) / static_cast<float>(b - a);
}

void TraceContours(int w, int h, const int16_t* s, int level, std::vector<ContourLine>& lines) {
  if (w <= 1 || h <= 1 || !s) return;
  auto above = [&](int c, int r) { return s[static_cast<size_t>(r) * w + c] >= level ? 1 : 0; };
  auto at = [&](int c, int r) { return int(s[static_cast<size_t>(r) * w + c]); };
  CLineSet set;
  std::vector<int> slots(w, -1);
  for (int j = 1; j < w; ++j)
    if (above(j - 1, 0) != above(j, 0)) slots[j] = set.NewLine(j + ContourFraction(at(j - 1, 0), level, at(j, 0)), 1);
  for (int i = 1; i < h; ++i) {
    int left = -1;
    if (above(0, i - 1) != above(0, i)) left = set.NewLine(1, i + ContourFraction(at(0, i - 1), level, at(0, i)));
    for (int j = 1; j < w; ++j) {
      const int kase = above(j - 1, i - 1) + 2 * above(j, i - 1) + 4 * above(j - 1, i) + 8 * above(j, i);
      const int top = slots[j];
      const float tr = ContourFraction(at(j, i - 1), level, at(j, i));
      const float tb = ContourFraction(at(j - 1, i), level, at(j, i));
      const float rx = j + 1.0f, ry = i + tr;  // right edge point
      const float bx = j + tb, by = i + 1.0f;  // bottom edge point
      int down = -1, right = -1;
      auto newRB = [&] {
        down = right = set.NewLine(rx, ry);
        set.Append(down, bx, by);
      };
      auto newBR = [&] {
        down = right = set.NewLine(bx, by);
        set.Append(down, rx, ry);
      };
      switch (kase) {
        case 1: set.Join(left, top, slots); break;
        case 2: set.Prepend(top, rx, ry); right = top; break;
        case 3: set.Prepend(left, rx, ry); right = left; break;
        case 4: set.Append(left, bx, by); down = left; break;
        case 5: set.Append(top, bx, by); down = top; break;
        case 6:
          if (Frac(set.HeadX(top)) + Frac(set.TailY(left)) - (tr + tb) > 0) {
            set.Prepend(top, rx, ry);
            set.Append(left, bx, by);
            down = left;
            right = top;
          } else {
            set.Join(top, left, slots);
            newRB();
          }
          break;
        case 7: newRB(); break;
        case 8: newBR(); break;
        case 9:
          if (Frac(set.TailX(top)) + Frac(set.HeadY(left)) - (tr + tb) < 0) {
            set.Join(left, top, slots);
            newBR();
          } else {
            set.Append(top, rx, ry);
            set.Prepend(left, bx, by);
            down = left;
            right = top;
          }
          break;
        case 10: set.Prepend(top, bx, by); down = top; break;
        case 11: set.Prepend(left, bx, by); down = left; break;
        case 12: set.Append(left, rx, ry); right = left; break;
        case 13: set.Append(top, rx, ry); right = top; break;
        case 14: set.Join(top, left, slots); break;
        default: break;
      }
      slots[j] = down;
      left = right;
    }
  }
  set.Output(lines);
}
