// The translation unit that the shared precompiled headers are built with
// (see kelo_precompiled_headers in KeloModule.cmake); it holds no code.
