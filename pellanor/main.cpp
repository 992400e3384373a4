#include "pellanor/program.h"
#include "platform/terminal/app.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{
      "pellanor", "Computes passive two-way and three-way loudspeaker crossover networks.", "", ""};
  return platform::RunApp(argc, argv, info,
                          [](platform::Machine& machine, const platform::Options&) {
                            pellanor::Program program(machine);
                            return program.Run();
                          });
}
