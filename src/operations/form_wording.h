#pragma once

#include "operations/form_port.h"
#include "operations/operation_events.h"

// An operation's events as the window shows them: each stage as the title
// that names it, the progress beside it, and the end as one message box
// with the message of its success or failure; a stop shows nothing.
class FormWording final : public OperationEvents {
  public:
    explicit FormWording(FormPort& port) : port_(port) {}

    void stageReached(Stage stage) override;
    void progressed(const Progress& progress) override { port_.showProgress(progress); }
    void ended(const Outcome& outcome) override;

  private:
    FormPort& port_;
};
