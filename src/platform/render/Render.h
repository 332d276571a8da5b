// The render module's public interface in one include: window, renderer, camera math,
// meshes, materials, text.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/SelfTestScene.h"
#include "platform/render/Shader.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Window.h"
