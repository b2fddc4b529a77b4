#pragma once

#include "operations/outcome.h"
#include "operations/progress.h"

// What an operation tells its front end as it goes, in the order it
// happens: the stages it reaches, how far it has got, and once, how it ended.
// The front end says these in its own words.
class OperationEvents {
  public:
    virtual void stageReached(Stage stage) = 0;
    virtual void progressed(const Progress& progress) = 0;
    virtual void ended(const Outcome& outcome) = 0;

  protected:
    ~OperationEvents() = default;
};
