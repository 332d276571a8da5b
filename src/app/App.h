// The application: set-up, the frame loop, tear-down.
#pragma once

#include <memory>

#include "app/CommandLine.h"

// One run of the game in three parts, shared by the desktop's loop (RunApp) and the browser's
// main loop: SetUp once, Frame until it returns false, then TearDown once.
class AppRun {
 public:
  explicit AppRun(const CommandLine& options);
  ~AppRun();
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  // Progress, the window, sound and the data. False when the run cannot start (Status says why).
  bool SetUp();
  // One frame of play (while minimised: a wait for the window). False once the run is over: a
  // quit, --frames or --seconds reached, or a data error on a scene reload.
  bool Frame();
  // Closes everything SetUp opened, however the run went (also when SetUp failed or Frame met
  // bad data); a run that played without bad data first saves and writes the screenshot and
  // statistics asked for. Returns the exit status; later calls only return it. An AppRun
  // destroyed without it (an exception) tears down in its destructor.
  int TearDown();
  // 0 while all is well, else the exit status the run ends with (1 failure, 2 bad data).
  int Status() const;

 private:
  void SaveAndReport();
  struct State;
  std::unique_ptr<State> s_;
};

// Runs the game as the command line asks; returns the process exit status.
int RunApp(const CommandLine& options);

// Registers every type that data files can name; later calls do nothing.
void RegisterAllTypes();
