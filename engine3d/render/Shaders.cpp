/*
 * Builds the GLSL source text for the engine's two shader programs, the surface pair and the point
 * pair. Each source starts with a version header for desktop GLSL 3.30 core or GLSL ES 3.00,
 * followed by a fixed body. The surface vertex shader works out lighting, shimmer and sphere-map
 * coordinates per vertex and passes light, specular and eye depth on. The surface fragment shader
 * applies them, and optionally fog. The point shaders size sprites by distance and can round them.
 */
#include "render/Shaders.h"

namespace shaders {

namespace {

QByteArray header(bool es)
{
    // The ES branch also sets default precision for float and int, which ES fragment shaders need
    // and core GLSL does not. The header must come first because #version has to open the source.
    return es ? QByteArray("#version 300 es\nprecision highp float;\nprecision highp int;\n")
              : QByteArray("#version 330 core\n");
}

} // namespace

QByteArray surfaceVertex(bool es)
{
    // Diffuse uses abs(N·L), so both sides of a surface catch light. Each light fades as 1/(1 +
    // 0.004·d²), for example 1/1.4 ≈ 0.71 at distance 10. The light loop reads arrays of four, so
    // uLightCount must stay at four or fewer. In sphere mapping, a reflection pointing straight
    // back at the viewer, r = (0,0,1), gives m = 4 and lands at uv (0.5, 0.5). vDepth is the
    // positive distance in front of the camera, which the fog uses.
    return header(es) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightPosition[4];
uniform vec3 uLightColour[4];
uniform float uShininess;
uniform float uSpecular;
uniform int uLit;
uniform int uSphereMap;
uniform float uShimmer;
uniform float uTime;
out vec2 vUv;
out vec3 vLight;
out vec3 vSpecular;
out float vDepth;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    if (uShimmer > 0.0)
        world.xyz += uShimmer * vec3(sin(world.y * 2.7 + uTime * 5.1), sin(world.x * 2.3 + uTime * 4.3), 0.0);
    vec3 normal = normalize(mat3(uModel) * aNormal);
    vec3 light = vec3(1.0);
    vec3 specular = vec3(0.0);
    if (uLit == 1) {
        light = uAmbient;
        vec3 toEye = normalize(uEye - world.xyz);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight = uLightPosition[i] - world.xyz;
            float distance = length(toLight);
            toLight /= max(distance, 0.0001);
            float fade = 1.0 / (1.0 + 0.004 * distance * distance);
            light += uLightColour[i] * abs(dot(normal, toLight)) * fade;
            vec3 halfway = normalize(toLight + toEye);
            specular += uLightColour[i] * pow(abs(dot(normal, halfway)), uShininess) * uSpecular * fade;
        }
    }
    vec4 eye = uView * world;
    vUv = aUv;
    if (uSphereMap == 1) {
        vec3 r = reflect(normalize(eye.xyz), normalize(mat3(uView) * normal));
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        vUv = vec2(r.x / m + 0.5, 0.5 - r.y / m);
    }
    vLight = light;
    vSpecular = specular;
    vDepth = -eye.z;
    gl_Position = uProjection * eye;
}
)";
}

QByteArray surfaceFragment(bool es, bool masked)
{
    // The MASKED define goes between the header and the body, so the #ifdef blocks see it. Fog
    // mixes linearly between start and end: with start 8, end 40 and depth 24, seen = 16/32 = 0.5.
    // The glint is a band along uv.x + uv.y = uGlint.x; at s = 0.1 it adds 0.67 × strength.
    // Specular is added after tint, texture and brightness, so it is not coloured by them.
    return header(es) + (masked ? "#define MASKED\n" : "") + R"(
in vec2 vUv;
in vec3 vLight;
in vec3 vSpecular;
in float vDepth;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec4 uTint;
uniform float uBrightness;
uniform int uFog;
uniform vec3 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uMaskBlack;
uniform vec2 uGlint;
out vec4 fragColour;
void main()
{
    vec4 colour = uTint;
    if (uTextured == 1) {
        vec4 texel = texture(uTexture, vUv);
#ifdef MASKED
        if (max(texel.r, max(texel.g, texel.b)) < uMaskBlack)
            discard;
#endif
        colour *= texel;
    }
    colour.rgb = colour.rgb * vLight * uBrightness + vSpecular;
#ifdef MASKED
    if (uGlint.y > 0.0) {
        float s = vUv.x + vUv.y - uGlint.x;
        colour.rgb += uGlint.y * exp(-s * s * 40.0);
    }
#endif
    if (uFog == 1) {
        float seen = clamp((uFogEnd - vDepth) / (uFogEnd - uFogStart), 0.0, 1.0);
        colour.rgb = mix(uFogColour, colour.rgb, seen);
    }
    fragColour = colour;
}
)";
}

QByteArray pointVertex(bool es)
{
    // Sprite size in pixels is aSize × uPixelsPerUnit over depth, held between 1 and 64. For
    // example, size 0.25 at 800 pixels per unit and depth 10 gives 20 pixels. Depth is floored at
    // 0.1 so points at or behind the eye do not divide by zero or go negative.
    return header(es) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in float aSize;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uPixelsPerUnit;
out vec4 vColour;
void main()
{
    vec4 eye = uView * vec4(aPosition, 1.0);
    gl_Position = uProjection * eye;
    gl_PointSize = clamp(aSize * uPixelsPerUnit / max(-eye.z, 0.1), 1.0, 64.0);
    vColour = aColour;
}
)";
}

QByteArray pointFragment(bool es)
{
    // d is 0 at the sprite's centre and 1 at its inscribed circle. Corners beyond that are
    // discarded, and alpha falls off as (1 − d)², so d = 0.5 keeps a quarter. With uRound 0 the
    // square is drawn at full alpha.
    return header(es) + R"(
in vec4 vColour;
uniform int uRound;
out vec4 fragColour;
void main()
{
    float fade = 1.0;
    if (uRound == 1) {
        float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
        if (d > 1.0)
            discard;
        fade = (1.0 - d) * (1.0 - d);
    }
    fragColour = vec4(vColour.rgb, vColour.a * fade);
}
)";
}

} // namespace shaders
