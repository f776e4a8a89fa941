# Builds the C# save-format peer (the reference serialiser on our record
# classes) with mono's compiler. Included by the format tests and the
# benchmark; sets GS_MONO, GS_NRBF_PEER_EXE, GS_NRBF_RENAMED_PEER_EXE and the
# target gs_nrbf_peer.
find_program(GS_MCS mcs)
find_program(GS_MONO mono)
if(NOT GS_MCS OR NOT GS_MONO)
  message(FATAL_ERROR
    "The save-format peer needs Debian's mono runtime and C# compiler (packages mono-runtime and "
    "mono-mcs, listed in tools/debian-packages.txt). Run ./test, which installs them, or "
    "apt-get install mono-runtime mono-mcs.")
endif()

# The reference serialiser names the library of its classes after the
# assembly that holds them, so the peer is built twice from the same sources:
# SaveRecords.exe writes under the library name the format tests use, and
# RenamedRecords.exe under another. Either reads a file of any library name.
set(GS_NRBF_PEER_EXE "${CMAKE_BINARY_DIR}/nrbf-peer/SaveRecords.exe")
set(GS_NRBF_RENAMED_PEER_EXE "${CMAKE_BINARY_DIR}/nrbf-peer/RenamedRecords.exe")
if(NOT TARGET gs_nrbf_peer)
  set(peer_sources
    "${CMAKE_CURRENT_LIST_DIR}/GameRecords.cs"
    "${CMAKE_CURRENT_LIST_DIR}/MemberListing.cs"
    "${CMAKE_CURRENT_LIST_DIR}/NrbfPeer.cs")
  foreach(peer_exe IN ITEMS "${GS_NRBF_PEER_EXE}" "${GS_NRBF_RENAMED_PEER_EXE}")
    add_custom_command(
      OUTPUT "${peer_exe}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/nrbf-peer"
      COMMAND "${GS_MCS}" -nologo -warnaserror -out:${peer_exe} ${peer_sources}
      DEPENDS ${peer_sources}
      COMMENT "Building the C# save-format peer"
      VERBATIM)
  endforeach()
  add_custom_target(gs_nrbf_peer ALL DEPENDS "${GS_NRBF_PEER_EXE}" "${GS_NRBF_RENAMED_PEER_EXE}")
endif()
