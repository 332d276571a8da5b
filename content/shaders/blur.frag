#version 330 core
// One direction of a separable Gaussian blur.
// _Dir.xy: (1, 0) horizontal or (0, 1) vertical; _Radius: spread in source pixels.
in vec2 v_uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Radius;
uniform vec4 _Dir;
void main() {
  vec2 offset = _Dir.xy * _MainTex_TexelSize.xy * max(_Radius, 0.0) / 3.0;
  // Nine taps of a Gaussian with sigma 3 steps (weights sum to 1).
  vec4 sum = texture(_MainTex, v_uv) * 0.1532;
  sum += (texture(_MainTex, v_uv + offset * 1.0) + texture(_MainTex, v_uv - offset * 1.0)) * 0.1449;
  sum += (texture(_MainTex, v_uv + offset * 2.0) + texture(_MainTex, v_uv - offset * 2.0)) * 0.1226;
  sum += (texture(_MainTex, v_uv + offset * 3.0) + texture(_MainTex, v_uv - offset * 3.0)) * 0.0929;
  sum += (texture(_MainTex, v_uv + offset * 4.0) + texture(_MainTex, v_uv - offset * 4.0)) * 0.0630;
  fragColor = sum;
}
