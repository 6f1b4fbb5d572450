// Bricks: the colour the vertex program worked out, interpolated.
#version 120
void main()
{
    gl_FragColor = gl_Color;
}
