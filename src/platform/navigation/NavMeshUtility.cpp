// NavMeshUtility: path sampling for game code.
#include "platform/navigation/NavMeshUtility.h"

#include "platform/navigation/NavPathSampler.h"

namespace eng {

void NavMeshUtility::SamplePath(const NavMeshPath& path, float step, std::vector<glm::vec3>& out) {
  if (!(step > 0.0f)) {
    out.clear();
    return;
  }
  SampleNavPath(path.navPath(), step, out);
}

}  // namespace eng
