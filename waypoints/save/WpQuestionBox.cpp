/*
 * Holds the current question box in an atomic pointer without owning it.
 */
#include "waypoints/save/WpQuestionBox.h"

#include <atomic>

namespace {
std::atomic<CWpQuestionBox*> g_box{nullptr};
}

void SetWpQuestionBox(CWpQuestionBox* box) { g_box.store(box); }

CWpQuestionBox* GetWpQuestionBox() { return g_box.load(); }
