#pragma once
// A profile that names the demonstration files ("demo.vtm", "demo.cup",
// "demo.qvb": what a new profile names) gets them from the shipped sample
// when they are not there, so that a first start shows a map with its points
// and airspace.
#include <string>

// dataFolder: the shipped data's host folder. Says what it put where.
void InstallDemoFiles(const std::string& dataFolder);
