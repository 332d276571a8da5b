// The names of the data registry and of the builder that a registered type's
// `static void Describe(TypeBuilder<T>&)` receives, for headers that declare Describe or a
// registration function. Their definitions are in platform/Registry.h, which the source
// defining them includes.
#pragma once

namespace eng {

class Registry;
template <class C>
class TypeBuilder;

}  // namespace eng
