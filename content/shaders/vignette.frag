#version 330 core
// Darkens the picture towards its edges with a colour.
// _VignettePower 0..1: strength; _VignetteCenter.xy: offset of the centre from the middle
// of the picture (in 0..1 picture units); _VignetteColor: the colour of the edges.
in vec2 v_uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _VignettePower;
uniform vec4 _VignetteCenter;
uniform vec4 _VignetteColor;
void main() {
  vec4 source = texture(_MainTex, v_uv);
  vec2 d = v_uv - (vec2(0.5) + _VignetteCenter.xy);
  float r = length(d * vec2(1.0, 1.2)) * 1.4142;
  float amount = clamp(_VignettePower, 0.0, 1.0) * smoothstep(0.35, 1.1, r);
  fragColor = vec4(mix(source.rgb, _VignetteColor.rgb, amount * _VignetteColor.a), source.a);
}
