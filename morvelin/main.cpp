/*
 * Offers the arguments to the sweep subcommand first and returns its status if there is one;
 * otherwise BoxMain runs the program with the same arguments.
 */
#include "box/program_main.h"
#include "box/sweep_main.h"
#include "morvelin/program.h"
#include "morvelin/sweep_command.h"
#include "platform/terminal/app.h"

namespace {

constexpr auto kSubcommands = box::SubcommandsWith(morvelin::kSweepSubcommand);

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = box::RunSweepSubcommand(argc, argv, &morvelin::RunSweepCommand))
    return *status;
  return box::BoxMain<morvelin::Program>(argc, argv, platform::RunApp, kSubcommands);
}
