#pragma once
// Hands the screen's figures to the driver libraries (their log header).
namespace plat {

// On the UI thread, once the display is attached: takes a snapshot of the
// screen's metrics and capabilities that the exported function hands out.
void PublishScreenFacts();

}  // namespace plat
