/* The layout of the musl program's code and constants: everything a run of
   the redirected dialogue reads of its image first, within the first 64 KiB
   of its file. The kernel maps the pages of a program's file 16 at a time,
   those of the aligned 64 KiB window around the page asked for, and each
   mapped page costs its start and its exit; with this layout a run maps one
   window where it mapped two. Everything else follows in the usual order.

   Added to the linker's own script (INSERT); an input section no longer
   there matches nothing. tests/layers/dialogue_path_test.sh runs the
   dialogue under valgrind and names whatever it reads beyond the window:
   the sections to add here. */
SECTIONS
{
  .text.dialogue :
  {
    /* The start files and the C library: the start-up, the calls the
       dialogue makes, the exit. */
    *crt1.o(.text)
    *crt1.o(.text._start_c)
    *crtbeginT.o(.text)
    *libc.a:__libc_start_main.lo(.text.__init_libc .text.libc_start_init .text.libc_start_main_stage2 .text.__libc_start_main)
    *libc.a:__errno_location.lo(.text.__errno_location)
    *libc.a:syscall_ret.lo(.text.__syscall_ret)
    *libc.a:sigaction.lo(.text.__libc_sigaction .text.__sigaction)
    *libc.a:signal.lo(.text.signal)
    *libc.a:fstat.lo(.text.fstat)
    *libc.a:fstatat.lo(.text.fstatat)
    *libc.a:memchr.lo(.text.memchr)
    *libc.a:memcpy.lo(.text)
    *libc.a:memset.lo(.text)
    *libc.a:__syscall_cp.lo(.text.sccp .text.__syscall_cp)
    *libc.a:_exit.lo(.text._exit)
    *libc.a:read.lo(.text.read)
    *libc.a:write.lo(.text.write)
    *libc.a:__init_tls.lo(.text.__copy_tls .text.static_init_tls)
    *libc.a:__stack_chk_fail.lo(.text.__init_ssp)
    *libc.a:_Exit.lo(.text._Exit)
    *libc.a:__set_thread_area.lo(.text)
    /* The program's own functions on the dialogue's path, by file. */
    *main.cpp.o(
      .text.startup.main
    )
    *startup.cpp.o(
      .text._ZN2rt13process_entryERN8platform12os_interfaceEPFvvEPFivE
    )
    *shutdown.cpp.o(
      .text._ZN2rt12_GLOBAL__N_111end_processEi
      .text._ZN2rt25create_exit_handler_tableEv
      .text._ZN2rt21register_exit_handlerEPFvvE
      .text._ZN2rt16exit_with_statusEi
    )
    *process_state.cpp.o(
      .text._ZN2rt15process_globalsEv
      .text._ZN2rt19is_character_deviceEi
    )
    *fp_traps.cpp.o(
      .text._ZN2rt21initialise_fp_packageEv
      .text._ZN2rt15clear_fp_statusEv
      .text._ZN2rt16install_fp_trapsEv
      .text._ZN2rt12store_singleEdRf
      .text._ZN2rt28deliver_pending_fp_exceptionEv
    )
    *error_report.cpp.o(
      .text._ZN2rt13error_globalsEv
    )
    *descriptor_io.cpp.o(
      .text._ZN2rt17read_handle_bytesEiPvl
      .text._ZN2rt18write_handle_bytesEiPKvl
    )
    *command_line.cpp.o(
      .text._ZN3app17read_command_lineEiPKPKc
    )
    *dialogue.cpp.o(
      .text._ZN3app11alan_hesabiEv
    )
    *triangle.cpp.o(
      .text._ZN3app18degrees_to_radiansERKf
      .text._ZN3app13triangle_areaERKfS1_S1_Rf
      .text._ZN3app19print_triangle_areaERKiRKf
    )
    *console_setup.cpp.o(
      .text._ZN4rtio19close_units_at_exitEv
      .text._ZN4rtio18runtime_initialiseEv
    )
    *console_unit.cpp.o(
      .text._ZN4rtio15console_globalsEv
      .text._ZN4rtio19select_console_unitENS_9directionE
      .text._ZN4rtio21console_output_recordEv
      .text._ZN4rtio20first_console_recordEv
    )
    *statement_state.cpp.o(
      .text._ZN4rtio17statement_globalsEv
      .text._ZN4rtio20statement_descriptor5beginENS_14statement_kindEi
    )
    *list_write.cpp.o(
      .text._ZN4rtio12_GLOBAL__N_114emit_to_recordERNS_15statement_stateEPKci
      .text._ZN4rtio12_GLOBAL__N_116place_list_valueERNS_15statement_stateEhPKci
      .text._ZN4rtio16begin_list_writeEi
      .text._ZN4rtio19write_integer4_itemEi
      .text._ZN4rtio15write_text_itemEPKci
      .text._ZN4rtio16write_real4_itemEf
      .text._ZN4rtio14end_list_writeEv
    )
    *list_read.cpp.o(
      .text._ZN4rtio15begin_list_readEi
      .text._ZN4rtio15read_real4_itemEPf
      .text._ZN4rtio13end_list_readEv
    )
    *list_scan.cpp.o(
      .text._ZN4rtio12scan_globalsEv
      .text._ZN4rtio15reset_list_scanEv
      .text._ZN4rtio15scan_list_valueEPf
    )
    *record_write.cpp.o(
      .text._ZN4rtio18write_output_bytesERNS_11unit_recordEPKvlb
      .text._ZN4rtio17end_output_recordERNS_11unit_recordEi
      .text._ZN4rtio19write_owed_line_endERNS_11unit_recordE
    )
    *record_read.cpp.o(
      .text._ZN4rtio19refill_input_recordERNS_11unit_recordE
      .text._ZN4rtio22give_back_unused_inputERKNS_11unit_recordE
      .text._ZN4rtio17open_input_recordERNS_11unit_recordE
      .text._ZN4rtio16end_input_recordERNS_11unit_recordE
    )
    *input_transport_state.cpp.o(
      .text._ZN4rtio23input_transport_globalsEv
    )
    *pause.cpp.o(
      .text._ZN4rtio15pause_statementEiPKc
    )
    *value_edit.cpp.o(
      .text._ZN4edit12_GLOBAL__N_118write_shown_digitsEjiPc
      .text._ZN4edit18edit_integer_valueEiRKNS_15edit_descriptorEPc
      .text._ZN4edit15edit_real_valueEfRKNS_15edit_descriptorEPc
    )
    *decimal_to_real.cpp.o(
      .text._ZN4edit15decimal_to_realEPKcm
    )
    *binary32_sine.cpp.o(
      .text._ZN4edit13binary32_sineEf
    )
    *os_selection.cpp.o(
      .text._ZN8platform2osEv
      .text._ZN8platform6use_osERNS_12os_interfaceE
    )
    *posix_platform.cpp.o(
      .text._ZN8platform12_GLOBAL__N_115posix_interface15os_version_infoEv
      .text._ZN8platform12_GLOBAL__N_115posix_interface12exit_processEi
      .text._ZN8platform12_GLOBAL__N_115posix_interface7kind_ofEi
      .text._ZN8platform12_GLOBAL__N_115posix_interface15prepare_processEv
      .text._ZN8platform12_GLOBAL__N_115posix_interface4readEiPvm
      .text._ZN8platform12_GLOBAL__N_115posix_interface5writeEiPKvm
      .text._ZN8platform8posix_osEv
    )
    *posix_input_copy.cpp.o(
      .text._ZN8platform16posix_input_copy6forgetEv
      .text._ZN8platform16posix_input_copy9take_usedEv
    )
    /* Their constants: texts, literal pools, jump tables, the vtable of the
       platform; the texts of --help and --version stay behind. */
    *libalan_app.a:dialogue.cpp.o(.rodata .rodata.*)
    *libalan_app.a:triangle.cpp.o(.rodata .rodata.*)
    *libalan_runtime.a:*(.rodata.cst* .rodata.str* .rodata.*.str1.*)
    *(
      .rodata._ZN3app12_GLOBAL__N_1L13pause_messageE
      .rodata._ZN3app12_GLOBAL__N_1L12angle_promptE
      .rodata._ZN3app12_GLOBAL__N_1L13second_promptE
      .rodata._ZN3app12_GLOBAL__N_1L12first_promptE
      .rodata._ZN3app12_GLOBAL__N_1L11banner_rowsE
      .rodata._ZN3app12_GLOBAL__N_1L10area_labelE
      .rodata._ZTVN8platform12_GLOBAL__N_115posix_interfaceE
      .rodata._ZN4edit10sine_table17pi_over_512_partsE
      .rodata._ZN4rtio15scan_list_valueEPf
      .rodata._ZN4edit20list_real_descriptorE
      .rodata._ZN4edit23list_integer_descriptorE
      .rodata._ZN4edit11digit_pairsE
      .rodata._ZN4edit16binary32_decadesE
    )
    *libc.a:fstat.lo(.rodata .rodata.*)
    /* The tables of the sine and the conversions, of which a run reads a
       few entries. */
    *(.rodata._ZN4edit10sine_table10sine_stepsE)
    *(.rodata._ZN4edit18power_of_ten_tableE)
  }
}
INSERT BEFORE .init;
