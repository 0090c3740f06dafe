// A sequence item, its sequence and a driver of a bus testbench, with an interface class the
// driver implements and constraints written in and out of their class.
package bus_tb_pkg;
  import uvm_pkg::*;

  interface class reporter #(type T = int);
    typedef T payload_t;
    pure virtual function void report(T value);
    pure virtual task flush();
  endclass : reporter

  class bus_item extends uvm_sequence_item;
    typedef enum bit [1:0] {READ, WRITE, IDLE} kind_e;
    rand kind_e kind;
    rand bit [7:0] addr;
    randc bit [3:0] tag;
    rand bit [31:0] data [];
    const static int unsigned MAX_LEN = 16;
    local int unsigned serial;
    protected static int count = 0;

    constraint c_addr { addr inside {[8'h10:8'hef]}; soft addr[1:0] == 2'b00; }
    constraint c_len {
      data.size() dist { [1:4] := 8, [5:MAX_LEN] :/ 2, default :/ 1 };
      kind == IDLE -> data.size() == 1;
      if (kind == WRITE) { foreach (data[i]) data[i] != 0; } else { unique {tag, addr[3:0]}; }
      solve kind before data;
    }
    extern constraint c_tag;

    function new(string name = "bus_item");
      super.new(name);
      serial = count++;
    endfunction : new

    virtual function string convert2string();
      return $sformatf("%s addr=%0h", kind.name(), addr);
    endfunction

    extern virtual function bit compare_to(bus_item other);
  endclass : bus_item

  constraint bus_item::c_tag { tag != 4'hf; disable soft addr; }

  function bit bus_item::compare_to(bus_item other);
    return addr == other.addr && kind == other.kind;
  endfunction

  class bus_driver #(int W = 32) extends uvm_driver #(bus_item) implements reporter #(bus_item);
    virtual bus_if #(.W(W)) vif;
    bus_item pending [$];

    function new(string name, uvm_component parent = null);
      super.new(name, parent);
    endfunction

    virtual function void report(bus_item value);
      pending.push_back(value);
    endfunction

    virtual task flush();
      foreach (pending[i]) @(posedge vif.clk) vif.data <= pending[i].data[0];
      pending.delete();
    endtask

    task run_phase(uvm_phase phase);
      bus_item item = new("item");
      if (!item.randomize() with { kind != IDLE; addr < 8'h80; }) $error("randomize failed");
      report(item);
    endtask
  endclass
endpackage : bus_tb_pkg
