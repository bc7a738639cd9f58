#pragma once
// Where the worker's results and progress go: the page that is shown. The
// wizard posts them as window messages to that page; everything here is
// called from the worker thread or the library's own threads.
class IDevJobSink {
 public:
  virtual ~IDevJobSink() = default;
  // False while no page is shown: results then go nowhere.
  virtual bool HasTarget() = 0;
  virtual void PostJobDone(int result, int job) = 0;
  virtual void PostProgress(int percent, int code) = 0;
  // A try went unanswered; the try tryNumber of tries begins.
  virtual void PostRetry(int /*tryNumber*/, int /*tries*/) {}
};
