# Builds the C# save-format peer (the reference serialiser on our record
# classes) with mono's compiler. Included by the format tests and the
# benchmark; sets GS_MONO and GS_NRBF_PEER_EXE and the target gs_nrbf_peer.
find_program(GS_MCS mcs)
find_program(GS_MONO mono)
if(NOT GS_MCS OR NOT GS_MONO)
  message(FATAL_ERROR
    "The save-format peer needs Debian's mono runtime and C# compiler (packages mono-runtime and "
    "mono-mcs, listed in tools/debian-packages.txt). Run ./test, which installs them, or "
    "apt-get install mono-runtime mono-mcs.")
endif()

# The assembly must be called Assembly-CSharp: the library name in our save
# files is that assembly's name.
set(GS_NRBF_PEER_EXE "${CMAKE_BINARY_DIR}/nrbf-peer/Assembly-CSharp.exe")
if(NOT TARGET gs_nrbf_peer)
  set(peer_sources
    "${CMAKE_CURRENT_LIST_DIR}/GameRecords.cs"
    "${CMAKE_CURRENT_LIST_DIR}/MemberListing.cs"
    "${CMAKE_CURRENT_LIST_DIR}/NrbfPeer.cs")
  add_custom_command(
    OUTPUT "${GS_NRBF_PEER_EXE}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/nrbf-peer"
    COMMAND "${GS_MCS}" -nologo -warnaserror -out:${GS_NRBF_PEER_EXE} ${peer_sources}
    DEPENDS ${peer_sources}
    COMMENT "Building the C# save-format peer"
    VERBATIM)
  add_custom_target(gs_nrbf_peer ALL DEPENDS "${GS_NRBF_PEER_EXE}")
endif()
