#pragma once

namespace pb {

/// Registers the front end's component types (menus, end-of-round screen …).
void RegisterFrontendComponents();

}  // namespace pb
