// The PoE statements of a switch:
//   set poe interface {IF|all} {maximum-power W|priority high|low|disable}
//   set poe guard-band W
//   set poe management MODE
// The port settings change the active device's existing poe_details_temp rows
// (the export made one per PoE port; a statement never adds one). The guard
// band and the management mode are one value each for the whole simulation,
// shown at once and left alone by commit and rollback.
#pragma once

namespace trallis {

struct Simulation;

void set_poe_parameter(Simulation& sim);

}  // namespace trallis
